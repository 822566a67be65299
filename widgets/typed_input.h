#pragma once

namespace varnel {

// A window whose boxes can hold text typed and not yet sent to the document (it goes when the box is left):
// whatever writes or copies a record asks every such window first, so that what is written is what the
// windows show.
class TypedInput {
public:
    // Sends what the boxes hold and have not sent yet; false, with the user told why, when it is refused.
    virtual bool sendTypedInput() = 0;

protected:
    TypedInput() = default;
    ~TypedInput() = default;
    TypedInput(const TypedInput&) = default;
    TypedInput& operator=(const TypedInput&) = default;
};

}  // namespace varnel
