#pragma once
// The mailbox on the client: the built-in template
// "Prefabs/Common/PopupMailbox" (tabs, the recycling list with its game-row
// template, the empty marker, receive-all and its dimmed copy, today's
// received hearts) with its services from the application root, and the
// navigation bar's way of opening it on the game tab.
//
// Main thread only. The services are read when a popup is made from the
// template.
#include <cstdint>
#include <functional>

#include "engine/Resources.h"
#include "popups/mail/PopupMailbox.h"

namespace tavor {

void RegisterMailboxPopupTemplates(engine::Resources& resources);
// The same with services of the caller's; `services` runs once per popup made.
void RegisterMailboxPopupTemplates(engine::Resources& resources, std::function<MailServices()> services);
// Opens the mailbox with `args`, dimmed at DEFAULT; `onClose` gets the close
// result as a POPUP_RESULT_ID (NONE when closed without one).
void OpenMailbox(PopupMailbox::Args args, std::function<void(std::int32_t returnValue)> onClose);

}  // namespace tavor
