#pragma once
#include <memory>

// A unique_ptr that copies what it owns when it is copied, so a class that
// owns a part this way keeps its implicit copy (the snapshot's copies).
template <class T>
class CopyingPtr : public std::unique_ptr<T> {
public:
    CopyingPtr() = default;
    CopyingPtr(std::unique_ptr<T>&& owned) : std::unique_ptr<T>(std::move(owned)) {}
    CopyingPtr(const CopyingPtr& other) : std::unique_ptr<T>(other ? new T(*other) : nullptr) {}
    CopyingPtr(CopyingPtr&&) = default;
    CopyingPtr& operator=(const CopyingPtr& other) {
        if (this != &other) this->reset(other ? new T(*other) : nullptr);
        return *this;
    }
    CopyingPtr& operator=(CopyingPtr&&) = default;
    ~CopyingPtr() = default;
};
