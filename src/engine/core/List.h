/*
 * Adds a range check to std::vector's indexing and throws SceneDataError, with index and size in
 * the message, when it fails.
 */
#pragma once
// A list whose indexing outside its range is a scene-data error instead of undefined behaviour.

#include <string>
#include <vector>

#include "engine/core/SceneDataError.h"

namespace engine {

template <class T>
class List : public std::vector<T> {
public:
    using std::vector<T>::vector;
    List() = default;
    List(std::vector<T> v) : std::vector<T>(std::move(v)) {}

    // Hides the vector's own operator rather than overriding it, so indexing through a std::vector
    // reference is unchecked.
    T& operator[](long long i) { return std::vector<T>::operator[](checked(i)); }
    const T& operator[](long long i) const { return std::vector<T>::operator[](checked(i)); }
    int length() const { return static_cast<int>(this->size()); }

private:
    std::size_t checked(long long i) const {
        // An index equal to the size fails too: a list of 3 takes 0 to 2.
        if (i < 0 || static_cast<std::size_t>(i) >= this->size())
            throw SceneDataError("index " + std::to_string(i) + " is outside a list of " +
                                 std::to_string(this->size()));
        return static_cast<std::size_t>(i);
    }
};

}  // namespace engine
