#pragma once
// The page's store: one item of the browser's local storage holding every entry as a JSON
// object ({"KEY": 12, "NAME": "text"}), written on the main thread (InlineStoreWriter), and
// only over the text this tab last read or wrote: another tab's saves are never undone.
#include "platform/store/store_backend.h"

namespace bs {

class LocalStorageBackend : public StoreBackend {
public:
    /// The item "brickshot/<file name>". Storage that cannot be read fails; an item that is no
    /// JSON object is damaged.
    Result<OpenedStore, StoreError> Open(const std::filesystem::path& file, StoreAccess access) const override;
    /// An item that is no JSON object holds nothing that can be read.
    RecoveredStore Recover(const std::filesystem::path& file) const override;
    /// Copies the item to "<item>.damaged" and removes it.
    Result<std::string> MoveAside(const std::filesystem::path& file) const override;
    /// Nothing is spilled: a page that closes with a refused change loses it, which the log says.
    std::unique_ptr<StoreWriter> MakeWriter(std::unique_ptr<StoreFile> file,
                                            StoreWriterSettings settings) const override;
};

}  // namespace bs
