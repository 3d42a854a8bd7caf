#pragma once
// The settings hub on the client: the built-in templates of the settings
// popup and its pages (options, data sharing, about with the deletion
// confirmations, nickname), and their services from the login road's
// account and purchase requests, the player data, the platform account,
// sounds, texts, web pages and the popup stack.
//
// Main thread only. The services live while the doors do; the login road
// must outlive them.
#include "client/SeamCheck.h"
#include "engine/Resources.h"

namespace tavor {

struct ClientLogin;

void RegisterSettingPopupTemplates(engine::Resources& resources);

class SettingScreenDoors {
public:
    explicit SettingScreenDoors(ClientLogin* login);
    ~SettingScreenDoors();
    SettingScreenDoors(const SettingScreenDoors&) = delete;
    SettingScreenDoors& operator=(const SettingScreenDoors&) = delete;

    void CheckSeams(SeamCheck& seams) const;

private:
    bool _login = false;
};

}  // namespace tavor
