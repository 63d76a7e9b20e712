#pragma once
#include <optional>
#include <string>
#include <vector>

namespace gvx {

// The texts of the information panel's boxes, as the Qt-free routines see
// them. Routines read them and may correct them (the time window); the window
// copies them back into its widgets afterwards.
struct TextesPanneau {
  // Value boxes written by AfficheInfos.
  std::string EdtDate;
  std::string EdtHeure;
  std::string EdtAcoustique;
  std::string Label13 = "dB at";  // acoustic unit
  std::string EdtFacous;
  std::string EdtRadiale;
  std::string EdtFrad;
  std::string EdtTransverse;
  std::string EdtFTrans;
  std::string EdtVerticale;
  std::string EdtFvert;
  // Units of the three ground peaks: "mg at" for equipment 106 (an accelerometer).
  std::string Label10 = "mm/s at";
  std::string Label11 = "mm/s at";
  std::string Label12 = "mm/s at";
  // Time window in seconds, read (and possibly corrected) by every trace.
  std::string EdtTmin;
  std::string EdtTmax;
  // Band-pass bounds in Hz, read by "Filter Signal".
  std::string EdtFinf = "1";
  std::string EdtFsup = "30";
  // The compliance chart's rule (a name of the rules table) and its settings,
  // as its dialog or gvx's options chose them.
  std::string RegleConformite;
  std::optional<double> DistanceConformite;    // metres from the blast to the structure
  std::optional<double> MicrophoneConformite;  // the microphone's lower frequency limit, Hz
  // Shot information typed by the user.
  std::vector<std::string> Memo1 = {"Sensor Location : ", "Distance :", "Single Charge :",
                                    "Total Charge : ", "Number of holes :"};
  // "Signal Detail" memo, filled by a click on the raw view.
  std::vector<std::string> MemoDetailDonnees;
};

}  // namespace gvx
