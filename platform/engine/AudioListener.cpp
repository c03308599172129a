#include "platform/engine/AudioListener.h"
