#pragma once
// The host's open documents: opening SVG drawings, the current document, saving them
// back, and the handles by which the suites name documents, layers and art.
#include "host/document/Document.h"
#include "host/os/FileWaits.h"
#include "host/suites/SuiteRegistry.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

class DocumentStore {
  public:
    DocumentStore();
    ~DocumentStore();
    DocumentStore(const DocumentStore&) = delete;
    DocumentStore& operator=(const DocumentStore&) = delete;

    // Reads an SVG drawing; it becomes the current document. Throws InputError (naming
    // the file, line and column) when it cannot be read (standard input, also as /dev/stdin,
    // that the program was started without among them), as soon as the bytes read show that
    // it is no drawing, and when memory runs out; Cancelled when cancel ends a wait for a
    // FIFO's writer or for bytes. Nothing is opened then.
    Document& open(const std::filesystem::path& file);
    // The same from text; name stands for the file in messages.
    Document& openText(std::string_view svg, std::string name);
    // Writes the document to file, replacing it atomically (see writeSvg for what is
    // written). Throws std::runtime_error naming the file; the file is then untouched.
    // Cancelled when cancel ends a wait for a FIFO's reader or for room (partlySent when its
    // reader was sent part of the drawing).
    void save(const Document& document, const std::filesystem::path& file) const;

    // The file name that stands for standard input to open and standard output to save, as
    // on any command line, and the names that messages give them.
    static constexpr std::string_view kStandardStream = "-";
    static constexpr const char* kStandardInputName = "standard input";
    static constexpr const char* kStandardOutputName = "standard output";

    // Ends open's and save's waits on a FIFO, a pipe or a terminal when the person cancels
    // (the program's Ctrl+C); by default nothing does.
    WaitCancel cancel;
    // Closes the document; its handles go stale. The last opened of the others becomes
    // current when it was current.
    void close(Document& document);

    size_t count() const { return documents_.size(); }
    // The document the user works on; null when none is open.
    Document* current() const { return current_; }
    // Throws std::invalid_argument for a document of another store.
    void makeCurrent(Document& document);
    // In the order they were opened.
    const std::vector<std::unique_ptr<Document>>& all() const { return documents_; }

    // Handles: opaque ids made of the document's serial and the art or layer index, so a
    // handle of closed or disposed art is recognised without being dereferenced.
    static AIDocumentHandle documentHandle(const Document& document);
    static AILayerHandle layerHandle(const Document& document, size_t layer);
    static AIArtHandle artHandle(const Document& document, ArtId art);

    struct ArtRef {
        Document* document = nullptr; // null when the handle names no live art
        ArtId art = kNoArt;
    };
    struct LayerRef {
        Document* document = nullptr; // null when the handle names no layer of an open document
        size_t layer = 0;
    };
    // Inline: every suite call on art makes it.
    ArtRef findArt(AIArtHandle handle) const {
        const auto value = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(handle));
        const uint64_t low = value & 0xFFFFFFFFu;
        if (low == 0 || (low & kLayerBit))
            return {};
        // Nearly every handle is of the current document.
        const auto serial = uint32_t(value >> 32);
        Document* d = current_ && current_->serial() == serial ? current_ : bySerial(serial);
        const ArtId art = ArtId(low - 1);
        if (!d || !d->isLive(art))
            return {};
        return {d, art};
    }
    LayerRef findLayer(AILayerHandle handle) const;

    // Registers "AI Document Suite", "AI Layer Suite", "AI Art Suite" and "AI Path Suite".
    void registerSuites(SuiteRegistry& registry);

    // The low half of a handle: 0 for a document, index + 1 for art, this bit and index + 1
    // for a layer.
    static constexpr uint64_t kLayerBit = 0x80000000u;

  private:
    // The bytes of file (standard input when standardInput), checked as they come.
    std::string readDrawing(const std::filesystem::path& file, bool standardInput,
                            const std::string& name) const;
    Document* bySerial(uint32_t serial) const;
    Document& adopt(std::unique_ptr<Document> document);

    std::vector<std::unique_ptr<Document>> documents_;
    Document* current_ = nullptr;
};

} // namespace host
