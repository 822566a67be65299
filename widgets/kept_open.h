#pragma once

namespace varnel {

// A window that refuses to close while the editor runs (it hides, or asks its own way out) and must be let
// go when the editor ends.
class KeptOpen {
public:
    virtual void letClose() = 0;

protected:
    KeptOpen() = default;
    ~KeptOpen() = default;
    KeptOpen(const KeptOpen&) = default;
    KeptOpen& operator=(const KeptOpen&) = default;
};

}  // namespace varnel
