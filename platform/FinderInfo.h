// Finder information: type and creator codes and Finder flags kept in an extended attribute.
#pragma once

#include <QString>

#include <array>
#include <optional>
#include <sys/types.h>

/// The 32-byte Finder information block of a file, kept in the extended attribute
/// "user.com.apple.FinderInfo": type code at bytes 0-3, creator code at 4-7 (both big-endian,
/// first character most significant) and the Finder flags at 8-9.
struct FinderInfo {
    static constexpr quint16 isInvisible = 0x4000;
    static constexpr quint16 hasBundle = 0x2000;
    static constexpr const char* attributeName = "user.com.apple.FinderInfo";
    static constexpr qsizetype blockSize = 32;
    using Block = std::array<char, blockSize>;

    quint32 type = 0;
    quint32 creator = 0;
    quint16 flags = 0;
    Block raw{}; ///< the whole block, so that writing keeps the rest

    /// The Finder information of `path` (of the link itself unless `followLink`); an item without
    /// it reads as all zeros; nothing when the item cannot be read.
    static std::optional<FinderInfo> read(const QString& path, bool followLink);

    /// What a read of the attribute into `block` tells: `length` bytes read, or (negative) the
    /// errno `error`. An item without the attribute, or on a file system without such attributes,
    /// reads as all zeros; nothing when the path names no item.
    static std::optional<FinderInfo> fromRead(const Block& block, ssize_t length, int error);

    /// Writes this block, with `type`, `creator` and `flags` set into it, onto `path` (following
    /// a link); false when the file system refuses.
    bool write(const QString& path) const;
};
