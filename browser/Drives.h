#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace gvx {

// What a mounted file system is to the user, as the drive list names it.
enum class TypeLecteur { Aucun, Amovible, Fixe, Reseau, CDROM };

// One line of the mount table.
struct Montage {
  std::string Peripherique;  // device or source ("/dev/sdb1", "host:/export")
  std::string PointMontage;  // where it is mounted
  std::string TypeFS;        // file-system type ("ext4", "nfs4", ...)
};

// An item of the drive list: the mount point and its kind.
struct Lecteur {
  std::string PointMontage;
  TypeLecteur Type = TypeLecteur::Aucun;
};

// The lines of a mount table in the form of /proc/self/mounts (octal escapes
// such as \040 for a blank decoded).
std::vector<Montage> LectureTableMontage(std::string_view texte);

// The kind of a mount: Aucun for the kernel's own file systems (proc, sysfs,
// cgroup, devpts, tmpfs and the like); network types and host:/path or
// //host/share sources are Reseau; iso9660, udf and /dev/sr* are CDROM; a
// block device whose disk is removable under `racineSys` (normally "/sys")
// or sits on USB is Amovible; anything else Fixe.
TypeLecteur TypeDeMontage(const Montage& m, const std::string& racineSys);

// The mounts a user would browse, each mount point once (the last mount over
// it counts), sorted by mount point.
std::vector<Lecteur> LecteursMontes(std::string_view tableMontage, const std::string& racineSys);

// The item text: the mount point followed by " USB", " Fixed Drive",
// " Network Drive" or " CD-ROM Drive".
std::string LibelleLecteur(const Lecteur& l);

}  // namespace gvx
