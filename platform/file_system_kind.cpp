/*
 * Sorts the magic number statfs gives for a path into a kind, with kOther for every number not
 * listed.
 */
#include "platform/file_system_kind.h"

#include <linux/magic.h>
#include <sys/vfs.h>

#include <cstdint>

namespace kivo {

FileSystemKind KindOfFileSystem(const std::string& hostPath) {
  struct statfs fs {};
  // A file not yet created also fails here and answers kOther, even in a directory on a local
  // disk.
  if (statfs(hostPath.c_str(), &fs) != 0) return FileSystemKind::kOther;
  switch (static_cast<uint64_t>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // ext2, ext3 and ext4
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case F2FS_SUPER_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
      return FileSystemKind::kLocal;
    case MSDOS_SUPER_MAGIC:  // msdos and vfat
    case EXFAT_SUPER_MAGIC:
      return FileSystemKind::kLocalFatTimes;
    default:
      return FileSystemKind::kOther;
  }
}

}  // namespace kivo
