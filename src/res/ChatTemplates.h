#pragma once

#include "platform/DialogTemplate.h"

namespace mc::res {

// The customer-service chat window (236): a pop-up without caption or border, with a system
// menu; made hidden, it takes its own size and place once it is made.
DialogTemplate ChatDialogTemplate();

}  // namespace mc::res
