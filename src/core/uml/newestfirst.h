// A read-only view of an array from its last element to its first, each element passed
// through a projection: the "newest first" walks of an object's instances, children and
// relations. (Written out rather than std::views because clang 14, which the fuzzing build
// uses, cannot compile libstdc++ 12's range adaptors.)
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace talmo {

template <class T, class Projection>
class NewestFirst {
public:
    using Base = std::reverse_iterator<const T*>;

    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = std::remove_cvref_t<decltype(std::declval<Projection>()(*std::declval<Base>()))>;
        using reference = decltype(std::declval<Projection>()(*std::declval<Base>()));
        using pointer = void;

        iterator() = default;
        explicit iterator(Base position) : m_position(position) {}
        reference operator*() const { return Projection{}(*m_position); }
        iterator& operator++()
        {
            ++m_position;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++m_position;
            return before;
        }
        bool operator==(const iterator& other) const = default;

    private:
        Base m_position{};
    };

    explicit NewestFirst(const std::vector<T>& items) : NewestFirst(items.data(), items.size()) {}
    NewestFirst(const T* items, std::size_t count) : m_first(items), m_count(count) {}
    iterator begin() const { return iterator(Base(m_first + m_count)); }
    iterator end() const { return iterator(Base(m_first)); }
    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }

private:
    const T* m_first;
    std::size_t m_count;
};

// Projections for the views.
struct AsIs {
    template <class T>
    const T& operator()(const T& item) const { return item; }
};
struct Dereferenced {
    template <class Pointer>
    auto& operator()(const Pointer& item) const { return *item; }
};

} // namespace talmo
