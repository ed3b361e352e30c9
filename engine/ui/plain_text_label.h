// PlainTextLabel: the simple screen-space label; its text is shown as written, tags included
// (engine/ui/text_label.h).
#pragma once

#include "engine/ui/text_label.h"
