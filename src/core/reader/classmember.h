// One attribute or operation of a classifier in the document model.
#pragma once

namespace talmo {

struct ClassMember {
    const char* name = nullptr; // pool text
    const char* type = nullptr; // attribute type or operation result; "" when the file gives none
    int visibility = 3;         // 1 public, 2 protected, 3 private
};

} // namespace talmo
