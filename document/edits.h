#pragma once

#include "romdata/layout_table.h"
#include "romdata/level_record.h"
#include "romdata/room_record.h"

#include "document/image_document.h"
#include "document/merge_key.h"

#include <QUndoCommand>

namespace varnel {

class ImageDocument;

// One edit of a record of the document, as a step of its history: it swaps the record's whole value, before
// and after, and names what it changed. Consecutive edits of one text box (the same merge key) become one
// step.
template <typename Value>
class RecordEdit : public QUndoCommand {
public:
    using Apply = void (ImageDocument::*)(const Value&);

    RecordEdit(ImageDocument& document, Apply apply, const Value& before, const Value& after,
               const QString& text, MergeKey mergeKey)
        : QUndoCommand(text),
          document_(document),
          apply_(apply),
          before_(before),
          after_(after),
          mergeKey_(mergeKey) {}

    void redo() override { (document_.*apply_)(after_); }
    void undo() override { (document_.*apply_)(before_); }
    int id() const override { return mergeKey_ != MergeKey::None ? static_cast<int>(mergeKey_) : -1; }

    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = dynamic_cast<const RecordEdit*>(other);
        if (next == nullptr || next->mergeKey_ != mergeKey_ || next->apply_ != apply_) {
            return false;
        }
        after_ = next->after_;
        // Typed back to where it started, the step is no step at all.
        setObsolete(after_ == before_);
        return true;
    }

private:
    ImageDocument& document_;
    Apply apply_;
    Value before_;
    Value after_;
    MergeKey mergeKey_;
};

using RoomEdit = RecordEdit<RoomValue>;
using LevelEdit = RecordEdit<LevelRecord>;
using LayoutEdit = RecordEdit<LayoutColumns>;

}  // namespace varnel
