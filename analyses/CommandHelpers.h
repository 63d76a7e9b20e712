#pragma once
#include <cstdint>
#include <string>

#include "analyses/Commands.h"

namespace gvx {

// The commands' calls into the window; an unset callback does nothing.
inline void Message(ContexteCommande& ctx, const std::string& texte) {
  if (ctx.AfficheMessage) ctx.AfficheMessage(texte);
}
inline void Infos(ContexteCommande& ctx) {
  if (ctx.AfficheInfos) ctx.AfficheInfos();
}
inline void Dessine(ContexteCommande& ctx, int32_t kind) {
  if (ctx.DessineVue) ctx.DessineVue(kind);
}

inline const char* const kSignalNonCharge = "Sismic Signal not loaded";
inline const char* const kSignalOuSequenceNonCharge = "Sismic Signal or Blasting Sequence not loaded";

}  // namespace gvx
