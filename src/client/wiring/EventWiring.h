#pragma once
// The timed-event registry in the running client: made with the login road
// on the root's server clock, and listening again at every game login (end,
// then start) before the login request goes out, through the root's request
// API, so that the events pushed in answer to the login are heard.
//
// Main thread only.
namespace tavor {

struct BrisaNetServices;
struct ClientLogin;

// Makes `login.events`.
void StartEventRegistry(ClientLogin& login);

// Chains the registry's listening onto the login handler's hooks already
// set; `login` must outlive the facade's services.
void AddEventLoginHooks(BrisaNetServices& net, ClientLogin& login);

}  // namespace tavor
