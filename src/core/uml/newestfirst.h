// A read-only view of a vector from its last element to its first, each element passed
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
    using Base = typename std::vector<T>::const_reverse_iterator;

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

    explicit NewestFirst(const std::vector<T>& items) : m_items(&items) {}
    iterator begin() const { return iterator(m_items->crbegin()); }
    iterator end() const { return iterator(m_items->crend()); }
    std::size_t size() const { return m_items->size(); }
    bool empty() const { return m_items->empty(); }

private:
    const std::vector<T>* m_items;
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
struct Raw {
    template <class Pointer>
    auto* operator()(const Pointer& item) const { return item.get(); }
};

} // namespace talmo
