// The host's menu command ids, the ranges the frame window routes them by,
// and the ids of the host's menu and icon resources. The menu, the frame,
// the command table, the recent files and the tools that draw the icon all
// take their numbers from here.
#pragma once

namespace CommandId {

// Routing: the application, the window's controller, the view that last
// had a key press.
constexpr int kFirstApplication = 1000;
constexpr int kLastApplication = 1499;
constexpr int kApplicationExtra = 5001;
constexpr int kFirstController = 1500;
constexpr int kLastController = 3499;
constexpr int kFirstKeyView = 4000;
constexpr int kLastKeyView = 4499;
constexpr int kFirstControllerExtra = 8000;
constexpr int kLastControllerExtra = 11999;

// File.
constexpr int kReloadPlugIn = 1000;
constexpr int kOpenSession = 1001;
constexpr int kSaveSession = 1002;
constexpr int kSaveSessionAs = 1003;
constexpr int kSessionSpare = 1004;
constexpr int kOpenMidiFile = 1010;
constexpr int kRecentSeparator = 1020;
constexpr int kFirstRecentFile = 1021;
constexpr int kLastRecentSlot = 1030;
constexpr int kFirstGreyed = 1050;
constexpr int kLastGreyed = 1051;
constexpr int kExit = 24310;

// Demo Song and the transport.
constexpr int kToggleSync = 1152;
constexpr int kPortOperation = 1153;
constexpr int kRewind = 1154;
constexpr int kPlay = 1155;
constexpr int kLoop = 1156;
constexpr int kIgnoreTempo = 1157;
// The rate factors 0.5, 0.75, 1, 1.5, 2 and 3, in this order.
constexpr int kFirstRateFactor = 1160;
constexpr int kLastRateFactor = 1165;
// The control rates 25, 50, 100, 200, 400, 800, 1600, 2400 and 3200 Hz.
constexpr int kFirstControlRate = 1170;
constexpr int kLastControlRate = 1178;
constexpr int kControlRate400 = 1174;

// System.
constexpr int kToggleAudio = 1200;
constexpr int kSuspendSpare = 1201;
constexpr int kAudioSettings = 1203;
constexpr int kAudioRouting = 1204;
constexpr int kMidiSettings = 1205;
constexpr int kSystemSpare = 1206;
// The port radio items, one by port type.
constexpr int kSelectForgeBoard = 1210;
constexpr int kSelectAudioWerk = 1211;
constexpr int kSelectSoundcard = 1212;
constexpr int kSelectActiveMovie = 1213;
constexpr int kSelectAsio = 1214;
constexpr int kSelectMacAudio = 1215;
constexpr int kSelectMacDtdm = 1216;
constexpr int kSelectMacMas = 1217;
constexpr int kToggleConverter = 1220;
constexpr int kConverterSpare = 1221;
constexpr int kConverterSetSpare = 1222;
constexpr int kFirstConverterGreyed = 1223;
constexpr int kLastConverterGreyed = 1225;

// Help.
constexpr int kHelpSpare = 1300;
constexpr int kAbout = 1302;

}  // namespace CommandId

namespace HostResource {

constexpr int kMainMenu = 7000;
constexpr int kMainIcon = 5003;

}  // namespace HostResource
