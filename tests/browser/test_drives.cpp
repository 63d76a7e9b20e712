/*
 * Classifies mounted drives from a mount table and a small kernel device tree built in a temporary
 * folder, and parses mount table lines. Disque creates a disk's device folder under devices, links
 * it from block and class/block, and adds partition folders. The kinds test then adds a
 * device-mapper volume whose slave is the stick's partition, and expects one "mount point, kind"
 * label per usable mount, in mount point order rather than the table's. A second test checks how
 * octal escapes in mount points are decoded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "browser/Drives.h"
#include "records/TempRecords.h"

using namespace gvx;
namespace fs = std::filesystem;

namespace {

// A kernel device tree in miniature: a SATA disk, a USB stick that says it is
// removable, a USB hard disk that says it is not, and an encrypted volume on the stick.
void Disque(const fs::path& sys, const std::string& chemin, const std::string& disque, const std::string& removable,
            const std::vector<std::string>& partitions) {
  // The device folder's path holds the bus path, so the two USB disks show usb1 and usb2 in it.
  const fs::path dev = sys / "devices" / chemin / "block" / disque;
  fs::create_directories(dev);
  // sdc writes 0 here yet is expected as USB, so a removable value of 0 does not on its own decide
  // the kind.
  std::ofstream(dev / "removable") << removable << "\n";
  fs::create_directories(sys / "block");
  fs::create_directories(sys / "class" / "block");
  // The whole disk is reachable through both block and class/block; partitions are linked only
  // under class/block.
  fs::create_directory_symlink(dev, sys / "block" / disque);
  fs::create_directory_symlink(dev, sys / "class" / "block" / disque);
  for (const auto& p : partitions) {
    fs::create_directories(dev / p);
    std::ofstream(dev / p / "partition") << "1\n";
    fs::create_directory_symlink(dev / p, sys / "class" / "block" / p);
  }
}

// Lines are in /proc/mounts form, with \040 standing for a space. Pseudo filesystems are absent
// from the expected labels, and so is /mnt/nfs, because the tmpfs mounted there last replaces the
// nfs4 entry. A line with too few fields yields nothing.
const char* const kTable =
    "proc /proc proc rw,nosuid 0 0\n"
    "sysfs /sys sysfs rw 0 0\n"
    "devtmpfs /dev devtmpfs rw 0 0\n"
    "devpts /dev/pts devpts rw 0 0\n"
    "tmpfs /run tmpfs rw 0 0\n"
    "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
    "cgroup /sys/fs/cgroup/cpu cgroup rw,cpu 0 0\n"
    "mqueue /dev/mqueue mqueue rw 0 0\n"
    "/dev/sda2 / ext4 rw,relatime 0 0\n"
    "/dev/sda1 /boot/efi vfat rw 0 0\n"
    "/dev/sdb1 /media/user/USB\\040STICK vfat rw,nosuid 0 0\n"
    "/dev/sdc1 /media/user/Passport ext4 rw 0 0\n"
    "/dev/dm-0 /media/user/secret ext4 rw 0 0\n"
    "/dev/sr0 /media/cdrom iso9660 ro 0 0\n"
    "/dev/loop0 /mnt/dvd udf ro 0 0\n"
    "server:/export/blasts /mnt/nfs nfs4 rw 0 0\n"
    "//nas/share /mnt/share cifs rw 0 0\n"
    "user@host:/data /mnt/ssh fuse.sshfs rw 0 0\n"
    "overlay /var/lib/containers/x overlay rw 0 0\n"
    "tmpfs /mnt/nfs tmpfs rw 0 0\n"  // mounted over the share: the last mount counts
    "broken line\n";

}  // namespace

TEST(Drives, KindsFromTheMountTable) {
  gvx::test::TempFolder d;
  const fs::path sys = d.path() / "sys";
  Disque(sys, "pci0000:00/0000:00:1f.2/ata1/host0/target0:0:0/0:0:0:0", "sda", "0", {"sda1", "sda2"});
  Disque(sys, "pci0000:00/0000:00:14.0/usb1/1-1/1-1:1.0/host6/target6:0:0/6:0:0:0", "sdb", "1", {"sdb1"});
  Disque(sys, "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host7/target7:0:0/7:0:0:0", "sdc", "0", {"sdc1"});
  Disque(sys, "virtual/block", "dm-0", "0", {});
  fs::create_directories(sys / "block" / "dm-0" / "slaves");
  // dm-0 sits on a virtual path, and its only slave is the stick's partition; /media/user/secret
  // is therefore expected as USB.
  fs::create_directory_symlink(sys / "class" / "block" / "sdb1", sys / "block" / "dm-0" / "slaves" / "sdb1");

  std::vector<std::string> items;
  for (const auto& l : LecteursMontes(kTable, sys.string())) items.push_back(LibelleLecteur(l));
  const std::vector<std::string> attendus = {
      "/ Fixed Drive",
      "/boot/efi Fixed Drive",
      "/media/cdrom CD-ROM Drive",
      "/media/user/Passport USB",
      "/media/user/USB STICK USB",
      "/media/user/secret USB",
      "/mnt/dvd CD-ROM Drive",
      "/mnt/share Network Drive",
      "/mnt/ssh Network Drive",
      "/var/lib/containers/x Fixed Drive",
  };
  EXPECT_EQ(items, attendus);
}

TEST(Drives, MountTableLines) {
  // \040 becomes a space and \011 a tab; the empty line and the one-word line give no entry.
  const auto m = LectureTableMontage("/dev/sdb1 /media/a\\040b\\011c vfat rw 0 0\n\nshort\n");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].Peripherique, "/dev/sdb1");
  EXPECT_EQ(m[0].PointMontage, "/media/a b\tc");
  EXPECT_EQ(m[0].TypeFS, "vfat");
}
