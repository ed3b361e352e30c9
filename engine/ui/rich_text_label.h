// RichTextLabel: the screen-space label with tags, links and the link hit test (engine/ui/text_label.h).
#pragma once

#include "engine/ui/text_label.h"
