// The table of desktop-layout actions and their GUI modes.
#include "mainwindow/desktoplayouts.h"

#include "shell/names.h"

#include <array>

namespace QVornaMainWindow {

namespace {

using M = Ui::MainWindow;

// Pairs each layout action of the form with its mode in a constant table, so that callers can loop
// over the layouts instead of naming them. The actions are pointers to members, not objects: a
// caller applies one to its own form instance to reach the real action. The size is fixed at 26,
// so a further row needs a larger number to compile, while a missing row would leave an entry with
// a null member pointer and mode 0.
constexpr std::array<DesktopLayout, 26> kDesktopLayouts{{
    {&M::actionDesktopLayoutECG, QVorna::ECGMode},
    {&M::actionDesktopLayoutEDA, QVorna::EDAMode},
    {&M::actionDesktopLayoutStartle, QVorna::STARTLEMode},
    {&M::actionDesktopLayoutEMG, QVorna::EMGMode},
    {&M::actionDesktopLayoutMARKER, QVorna::MARKERMode},
    {&M::actionDesktopLayoutERPERF, QVorna::ERPERFMode},
    {&M::actionDesktopLayoutICG, QVorna::ICGMode},
    {&M::actionDesktopLayoutRESP, QVorna::RESPMode},
    {&M::actionDesktopLayoutRESPCALIB, QVorna::RESPCALIBMode},
    {&M::actionDesktopLayoutPULSE, QVorna::PULSEMode},
    {&M::actionDesktopLayoutBP, QVorna::BPMode},
    {&M::actionDesktopLayoutCO2, QVorna::CO2Mode},
    {&M::actionDesktopLayoutACCEL, QVorna::ACCELMode},
    {&M::actionDesktopLayoutSPECTRAL, QVorna::SPECTRALMode},
    {&M::actionDesktopLayoutCROSSSPECTRAL, QVorna::CROSSSPECTRALMode},
    {&M::actionDesktopLayoutWAVELET, QVorna::WAVELETMode},
    {&M::actionDesktopLayoutVIEWRAW, QVorna::VIEWRAWMode},
    {&M::actionDesktopLayoutVIEWEPOCH, QVorna::VIEWEPOCHMode},
    {&M::actionDesktopLayoutVIEWAVERAGE, QVorna::VIEWAVERAGEMode},
    {&M::actionDesktopLayoutVIEWSQL, QVorna::VIEWSQLMode},
    {&M::actionDesktopLayoutVIEWWAVELET, QVorna::VIEWWAVELETMode},
    {&M::actionDesktopLayoutVIEWAVERAGE_ANOVA, QVorna::VIEWAVERAGEMode_ANOVA},
    {&M::actionDesktopLayoutVIEWAVERAGE_SensorGrouping, QVorna::VIEWAVERAGEMode_SensorGrouping},
    {&M::actionDesktopLayoutVIEWAVERAGE_Visualization, QVorna::VIEWAVERAGEMode_Visualization},
    {&M::actionDesktopLayoutERPERF_Preprocessing, QVorna::ERPERFMode_Preprocessing},
    {&M::actionDesktopLayoutERPERF_EditAEM, QVorna::ERPERFMode_EditAEM},
}};

} // namespace

// The view refers to static storage, so it stays valid for the whole program and nothing is
// copied.
std::span<const DesktopLayout> desktopLayoutTable() { return kDesktopLayouts; }

} // namespace QVornaMainWindow
