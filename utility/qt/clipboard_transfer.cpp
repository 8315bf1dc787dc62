/*
 * Moves bytes and images between the caller and the Qt clipboard, one copy or paste at a time, in
 * block_ with its position offset_. A copy is StartCopy, then Add calls that append or one
 * AddImage that replaces, then FinishCopy, which publishes the block alongside what the clipboard
 * already holds. A paste is StartPaste, which copies the clipboard's content for the chosen format
 * into block_, then Get and the image readers, then FinishPaste. The bitmap format travels as a
 * QImage, converted to and from a packed DIB; every other format travels as raw bytes under its
 * MIME type.
 */
#include "utility/qt/clipboard_transfer.h"

#include "utility/clipboard_formats.h"
#include "utility/corvisk.h"
#include "utility/qt/dib_image.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <new>

namespace corvisk {
namespace {

// The clipboard exists only in a process with a GUI application.
QClipboard* OpenClipboard()
{
    // qobject_cast yields null both when no application object exists and when it is a plain
    // QCoreApplication.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    return QGuiApplication::clipboard();
}

QString MimeTypeOf(uint32_t format)
{
    return QString::fromLatin1(ClipboardMimeType(format));
}

// The clipboard's present content plus ours, so that a copy never empties it.
QMimeData* ContentWithExisting(const QClipboard& clipboard)
{
    // Ownership passes to the clipboard at setMimeData in FinishCopy.
    auto* content = new QMimeData;
    const QMimeData* existing = clipboard.mimeData();
    if (!existing)
        return content;
    if (existing->hasImage())
        content->setImageData(existing->imageData());
    // Qt's image type is skipped because setImageData above already carries the image.
    for (const QString& format : existing->formats())
        if (format != QLatin1String("application/x-qt-image"))
            content->setData(format, existing->data(format));
    return content;
}

std::optional<DibBlock> BlockFrom(const QByteArray& bytes)
{
    try {
        // An allocation failure becomes an empty result instead of an exception leaving the
        // library.
        return DibBlock(bytes.begin(), bytes.end());
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<DibBlock> ClipboardBlock(const QMimeData& content, uint32_t format)
{
    if (format == static_cast<uint32_t>(kClipboardFormatDib)) {
        if (!content.hasImage())
            return std::nullopt;
        return PackedDibFromImage(qvariant_cast<QImage>(content.imageData()));
    }
    const QString mimeType = MimeTypeOf(format);
    if (!content.hasFormat(mimeType))
        return std::nullopt;
    return BlockFrom(content.data(mimeType));
}

} // namespace

bool ClipboardTransfer::SelectFormat(const char* formatName, int32_t formatId)
{
    format_ = formatName ? RegisterClipboardFormat(formatName) : static_cast<uint32_t>(formatId);
    // With a name, a 0 from registration means failure; without one, formatId is used as given and
    // always accepted.
    return format_ != 0 || !formatName;
}

bool ClipboardTransfer::StartCopy(const char* formatName, int32_t formatId)
{
    block_.reset();
    return SelectFormat(formatName, formatId);
}

bool ClipboardTransfer::Add(const void* data, int32_t byteCount)
{
    if (byteCount < 0 || (byteCount > 0 && !data))
        return false;
    // The first Add after StartCopy starts a new block at offset 0; later calls grow it and
    // append. For example, 10 then 6 bytes leave a 16-byte block with offset_ at 16.
    if (!block_)
        offset_ = 0;
    const size_t count = static_cast<size_t>(byteCount);
    try {
        if (!block_)
            block_.emplace(count, 0);
        else
            block_->resize(offset_ + count);
    } catch (const std::bad_alloc&) {
        // A partial stream is dropped whole, so FinishCopy then fails instead of publishing it.
        block_.reset();
        return false;
    }
    if (count > 0)
        std::memcpy(block_->data() + offset_, data, count);
    offset_ += count;
    return true;
}

bool ClipboardTransfer::AddImage(int32_t imageType, int32_t width, int32_t height, const void* pixels)
{
    // Resetting first releases the old block before the new one is built; if building fails,
    // block_ stays empty.
    block_.reset();
    block_ = BuildPackedDib(imageType & 0xFF, width, height, static_cast<const uint8_t*>(pixels));
    return block_.has_value();
}

bool ClipboardTransfer::FinishCopy()
{
    if (!block_)
        return false;
    QClipboard* clipboard = OpenClipboard();
    if (!clipboard)
        return false;
    QImage image;
    if (format_ == static_cast<uint32_t>(kClipboardFormatDib)) {
        image = ImageFromPackedDib(*block_);
        // A DIB block that does not form an image fails here and stays in block_ until Release.
        if (image.isNull())
            return false;
    }
    QMimeData* content = ContentWithExisting(*clipboard);
    if (!image.isNull())
        content->setImageData(image);
    else
        content->setData(MimeTypeOf(format_), QByteArray(reinterpret_cast<const char*>(block_->data()),
                                                         static_cast<qsizetype>(block_->size())));
    // This replaces the clipboard's content, which is why the existing data was copied in before.
    clipboard->setMimeData(content);
    block_.reset();
    return true;
}

bool ClipboardTransfer::StartPaste(const char* formatName, int32_t formatId)
{
    block_.reset();
    offset_ = 0;
    if (!SelectFormat(formatName, formatId))
        return false;
    QClipboard* clipboard = OpenClipboard();
    if (!clipboard || !clipboard->mimeData())
        return false;
    block_ = ClipboardBlock(*clipboard->mimeData(), format_);
    return block_.has_value();
}

bool ClipboardTransfer::Get(void* destination, int32_t byteCount)
{
    if (!block_ || byteCount < 0 || (byteCount > 0 && !destination))
        return false;
    // The offset may lie beyond a block that an image replaced.
    const size_t count = static_cast<size_t>(byteCount);
    // Written as a subtraction so offset_ + count cannot wrap. With 16 bytes and offset_ 10, a
    // read of 8 fails and leaves offset_ at 10.
    if (offset_ > block_->size() || count > block_->size() - offset_)
        return false;
    if (count > 0)
        std::memcpy(destination, block_->data() + offset_, count);
    offset_ += count;
    return true;
}

bool ClipboardTransfer::ImageInfo(int16_t* bitsPerPixel, int32_t* width, int32_t* height) const
{
    if (!block_ || !bitsPerPixel || !width || !height)
        return false;
    int16_t bits = 0;
    int32_t w = 0;
    int32_t h = 0;
    // Reads into locals so the caller's values change only on success.
    if (!ReadDibInfo(*block_, bits, w, h))
        return false;
    *bitsPerPixel = bits;
    *width = w;
    *height = h;
    return true;
}

bool ClipboardTransfer::ImagePalette(void* destination) const
{
    return block_ && destination && ReadDibPalette(*block_, static_cast<uint8_t*>(destination));
}

bool ClipboardTransfer::ImagePixels(void* destination) const
{
    return block_ && destination && ReadDibPixels(*block_, static_cast<uint8_t*>(destination));
}

bool ClipboardTransfer::FinishPaste()
{
    if (!block_)
        return false;
    block_.reset();
    return true;
}

ClipboardTransfer& TheClipboardTransfer()
{
    static ClipboardTransfer transfer;
    return transfer;
}

} // namespace corvisk
