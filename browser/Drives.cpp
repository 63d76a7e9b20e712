/*
 * Turns a mount table into the drive list. Each line is split into device, mount point and type,
 * with escapes decoded. Each mount is then classified from fixed type lists, the device's form and
 * lookups under a sys root. Mounts are gathered in a map by mount point, so a later line replaces
 * an earlier one and the list comes out sorted. Kernel mounts are dropped, and each remaining
 * drive can be labelled.
 */
#include "browser/Drives.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace gvx {

namespace fs = std::filesystem;

namespace {

bool Parmi(std::string_view v, std::initializer_list<std::string_view> liste) {
  return std::find(liste.begin(), liste.end(), v) != liste.end();
}

// File systems of the kernel and the session, never browsed for records.
bool Virtuel(std::string_view type) {
  return Parmi(type, {"proc", "sysfs", "cgroup", "cgroup2", "devpts", "devtmpfs", "tmpfs", "ramfs", "mqueue",
                      "debugfs", "tracefs", "securityfs", "pstore", "bpf", "configfs", "fusectl", "hugetlbfs",
                      "autofs", "binfmt_misc", "rpc_pipefs", "nsfs", "efivarfs", "selinuxfs", "nfsd",
                      "fuse.gvfsd-fuse", "fuse.portal", "fuse.lxcfs", "squashfs", "none"});
}

bool TypeReseau(std::string_view type) {
  return Parmi(type, {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "ceph", "glusterfs", "fuse.glusterfs",
                      "sshfs", "fuse.sshfs", "davfs", "fuse.davfs2", "fuse.rclone", "fuse.s3fs", "afs",
                      "ncpfs", "lustre", "beegfs", "gpfs", "fuse.ceph"});
}

std::string LitLigne(const fs::path& p) {
  std::ifstream f(p);
  std::string l;
  std::getline(f, l);
  return l;
}

// The disk holding a block device ("sdb" for "sdb1"), through /sys/class/block.
std::string Disque(const std::string& nom, const fs::path& sys) {
  std::error_code ec;
  const fs::path lien = sys / "class" / "block" / nom;
  // Only a partition has a "partition" entry; a whole disk, or a name the sys root does not know,
  // is returned as given.
  if (!fs::exists(lien / "partition", ec)) return nom;
  const fs::path reel = fs::canonical(lien, ec);
  // The canonical path of a partition sits inside its disk's directory, for example
  // ".../block/sdb/sdb1" gives "sdb".
  return ec ? nom : reel.parent_path().filename().string();
}

// A disk is removable when the kernel says so or when it sits on USB (USB
// hard disks report 0); a device-mapper disk is when one of its parts is.
bool Amovible(const std::string& disque, const fs::path& sys, int profondeur = 0) {
  std::error_code ec;
  const fs::path bloc = sys / "block" / disque;
  if (LitLigne(bloc / "removable") == "1") return true;
  const fs::path reel = fs::canonical(bloc, ec);
  // A disk attached through USB has "/usb" somewhere in its resolved device path, even when its
  // "removable" flag reads 0.
  if (!ec && reel.string().find("/usb") != std::string::npos) return true;
  // Stacked devices are followed at most four levels deep, which bounds the recursion even if the
  // links loop.
  if (profondeur < 4 && fs::is_directory(bloc / "slaves", ec))
    for (const auto& e : fs::directory_iterator(bloc / "slaves", ec))
      if (Amovible(Disque(e.path().filename().string(), sys), sys, profondeur + 1)) return true;
  return false;
}

}  // namespace

std::vector<Montage> LectureTableMontage(std::string_view texte) {
  auto decode = [](std::string_view s) {
    std::string r;
    for (size_t i = 0; i < s.size(); ++i) {
      // Only a backslash followed by three octal digits, the first 0 to 3, is decoded, so the
      // value stays within a byte; "\040" gives 0*64+4*8+0 = 32, a blank.
      if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '3' && s[i + 2] >= '0' &&
          s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
        r += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
        i += 3;
      } else {
        r += s[i];
      }
    }
    return r;
  };
  std::vector<Montage> montages;
  size_t debut = 0;
  while (debut < texte.size()) {
    size_t fin = texte.find('\n', debut);
    if (fin == std::string_view::npos) fin = texte.size();
    const std::string_view ligne = texte.substr(debut, fin - debut);
    debut = fin + 1;
    std::string_view champs[3];
    size_t p = 0;
    int n = 0;
    // Takes the first three blank-separated fields; the options and numbers that follow are
    // ignored.
    for (; n < 3; ++n) {
      while (p < ligne.size() && (ligne[p] == ' ' || ligne[p] == '\t')) ++p;
      const size_t q = std::min(ligne.find_first_of(" \t", p), ligne.size());
      if (q == p) break;
      champs[n] = ligne.substr(p, q - p);
      p = q;
    }
    // A line with fewer than three fields, an empty one for example, is dropped.
    if (n == 3) montages.push_back({decode(champs[0]), decode(champs[1]), decode(champs[2])});
  }
  return montages;
}

TypeLecteur TypeDeMontage(const Montage& m, const std::string& racineSys) {
  const std::string& t = m.TypeFS;
  const std::string& dev = m.Peripherique;
  // Network types are tested first, so "nfs…" and "smb…" types count as Reseau whatever their
  // device looks like.
  if (TypeReseau(t) || t.rfind("nfs", 0) == 0 || t.rfind("smb", 0) == 0) return TypeLecteur::Reseau;
  if (Virtuel(t) || t.rfind("cgroup", 0) == 0) return TypeLecteur::Aucun;
  if (t == "iso9660" || t == "udf" || dev.rfind("/dev/sr", 0) == 0) return TypeLecteur::CDROM;
  // A "//host/share" source is tested before "/dev/", since it does not start with it.
  if (dev.rfind("//", 0) == 0) return TypeLecteur::Reseau;
  if (dev.rfind("/dev/", 0) == 0) {
    // Links such as /dev/disk/by-uuid/... or /dev/mapper/... lead to the kernel's name.
    std::error_code ec;
    const fs::path reel = fs::canonical(dev, ec);
    const std::string nom = (ec ? fs::path(dev) : reel).filename().string();
    if (nom.rfind("sr", 0) == 0) return TypeLecteur::CDROM;
    // A partition is judged by the disk that holds it.
    return Amovible(Disque(nom, racineSys), racineSys) ? TypeLecteur::Amovible : TypeLecteur::Fixe;
  }
  const size_t deuxPoints = dev.find(":/");
  // "host:/export" counts as network: the colon comes before the first slash and is not at the
  // start.
  if (deuxPoints != std::string::npos && deuxPoints > 0 && dev.find('/') > deuxPoints) return TypeLecteur::Reseau;
  // overlay, zfs, btrfs subvolumes, fuse file systems of local disks...
  return TypeLecteur::Fixe;
}

std::vector<Lecteur> LecteursMontes(std::string_view tableMontage, const std::string& racineSys) {
  std::map<std::string, TypeLecteur> parPoint;
  // Assigning by mount point makes the last line for a point win, even when that line is a kernel
  // mount and is then dropped.
  for (const auto& m : LectureTableMontage(tableMontage)) parPoint[m.PointMontage] = TypeDeMontage(m, racineSys);
  std::vector<Lecteur> lecteurs;
  // The map's order gives the list sorted by mount point.
  for (const auto& [point, type] : parPoint)
    if (type != TypeLecteur::Aucun) lecteurs.push_back({point, type});
  return lecteurs;
}

std::string LibelleLecteur(const Lecteur& l) {
  switch (l.Type) {
    case TypeLecteur::Amovible: return l.PointMontage + " USB";
    case TypeLecteur::Fixe: return l.PointMontage + " Fixed Drive";
    case TypeLecteur::Reseau: return l.PointMontage + " Network Drive";
    case TypeLecteur::CDROM: return l.PointMontage + " CD-ROM Drive";
    case TypeLecteur::Aucun: break;
  }
  return l.PointMontage;
}

}  // namespace gvx
