/*
 * Turns room and layout records into clipboard data and back. Copying puts the same bytes on the
 * clipboard twice: under the editor's own MIME type and as upper-case hexadecimal text. Pasting
 * takes the own type when its size matches exactly. Otherwise it parses the text with
 * parseHexBytes, and it refuses text longer than kMaxHexTextSize before converting it.
 */
#include "document/record_clipboard.h"

#include "romdata/hex_text.h"
#include "romdata/room_set_cache.h"

#include <QMimeData>
#include <QStringList>

#include <vector>

namespace varnel {

namespace {

std::optional<std::vector<std::uint8_t>> bytesOf(const QMimeData* data, const char* type, std::size_t count) {
    if (data == nullptr) {
        return std::nullopt;
    }
    // A payload of the own type with the wrong size does not end the search; the text form is
    // tried next.
    if (data->hasFormat(QString::fromUtf8(type))) {
        const QByteArray own = data->data(QString::fromUtf8(type));
        if (static_cast<std::size_t>(own.size()) == count) {
            return std::vector<std::uint8_t>(own.begin(), own.end());
        }
    }
    if (!data->hasText()) {
        return std::nullopt;
    }
    // Measured before the text is converted or split: a clipboard holding megabytes is refused at once.
    const QString text = data->text();
    if (static_cast<std::size_t>(text.size()) > kMaxHexTextSize) {
        return std::nullopt;
    }
    return parseHexBytes(text.toStdString(), count);
}

QMimeData* mimeDataOf(const char* type, const std::uint8_t* bytes, std::size_t count) {
    // The caller gets the new object; nothing here deletes it.
    auto* data = new QMimeData;
    data->setData(QString::fromUtf8(type),
                  QByteArray(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(count)));
    data->setText(bytesText(bytes, count));
    return data;
}

}  // namespace

QString bytesText(const std::uint8_t* bytes, std::size_t count) {
    QStringList words;
    for (std::size_t i = 0; i < count; ++i) {
        // Each byte becomes two upper-case hexadecimal digits, padded with a leading zero: 5
        // becomes "05" and 166 becomes "A6".
        words << QString("%1").arg(bytes[i], 2, 16, QChar('0')).toUpper();
    }
    return words.join(' ');
}

QMimeData* roomMimeData(const RoomRecord& record) {
    const RoomRecordBytes bytes = recordBytes(record);
    return mimeDataOf(kRoomMimeType, bytes.data(), bytes.size());
}

QMimeData* layoutMimeData(const LayoutColumns& codes) {
    return mimeDataOf(kLayoutMimeType, codes.data(), codes.size());
}

std::optional<RoomRecord> roomFromMimeData(const QMimeData* data) {
    // A room record holds one byte per room table, so the expected count is the number of table
    // names.
    const auto bytes = bytesOf(data, kRoomMimeType, kRoomTableNames.size());
    if (!bytes) {
        return std::nullopt;
    }
    RoomRecordBytes record{};
    // bytesOf returns only vectors of exactly the requested size, so this copy fills the array
    // without running past it.
    std::copy(bytes->begin(), bytes->end(), record.begin());
    return recordFromBytes(record);
}

std::optional<LayoutColumns> layoutFromMimeData(const QMimeData* data) {
    const auto bytes = bytesOf(data, kLayoutMimeType, kColumnsPerLayout);
    if (!bytes) {
        return std::nullopt;
    }
    LayoutColumns codes{};
    // The twelve column codes are copied as they are; no check of their values is made here.
    std::copy(bytes->begin(), bytes->end(), codes.begin());
    return codes;
}

}  // namespace varnel
