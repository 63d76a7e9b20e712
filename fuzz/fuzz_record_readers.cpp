// Fuzz target: any bytes as a record through the three record readers, read
// from memory, and through the test that tells a derived record. A reader may refuse a record with gvx::Error; it must never
// crash, read past an array or hang.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/Errors.h"
#include "records/AnalysisState.h"
#include "records/DerivedRecord.h"
#include "records/LineSource.h"
#include "records/RecordReaders.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view octets(reinterpret_cast<const char*>(data), size);
  gvx::InitialisationFichier();
  gvx::Etat.CheminEnregistrement = "fuzz.gvx";
  try {
    auto source = gvx::detail::LineSource::FromBytes(octets, gvx::Etat.CheminEnregistrement);
    const gvx::ReadFallbacks& replis = gvx::LectureFichierSismique(source);
    // The text shown is the values', item for item.
    if (gvx::FallbackText(replis.items) != gvx::Etat.DefautsEnTete) __builtin_trap();
  } catch (const gvx::Error&) {
  }
  gvx::EnTeteEnregistrement enTete;
  try {
    auto source = gvx::detail::LineSource::FromBytes(octets, "fuzz.gvx");
    gvx::LectureFichierSismique(source, enTete);
  } catch (const gvx::Error&) {
  }
  {
    auto source = gvx::detail::LineSource::FromBytes(octets, "fuzz.gvx");
    source.Next();
    const std::string line2(source.Next());
    if (const auto d = gvx::DerivedRecordOf(line2, source.Next()); d && d->reason.empty()) __builtin_trap();
  }
  static gvx::ApercuEnregistrement apercu;
  try {
    auto source = gvx::detail::LineSource::FromBytes(octets, "fuzz.gvx");
    gvx::LectureTotaleFichierSismique(source, apercu);
  } catch (const gvx::Error&) {
  }
  return 0;
}
