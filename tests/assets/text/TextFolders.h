#pragma once
// The message folders of every text set the client ships, release and
// development ones alike.

namespace tavor::test {

inline constexpr const char* kAllFolders[] = {"KR/KRko",         "KR/KRko(Dev)", "JP/JPja", "JP/JPja(Rough)", "US/USen",
                                              "En/English(Dev)", "CN/CNzh",      "TW/TWzh", "EU/EUfr",        "EU/EUde",
                                              "EU/EUit",         "US/USpt",      "EU/EUes", "US/USes"};

}  // namespace tavor::test
