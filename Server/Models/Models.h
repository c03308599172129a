#pragma once
// Every protocol model with its formatter.

#include "Server/Models/AccountModels.h"
#include "Server/Models/AdRewardModels.h"
#include "Server/Models/AppModels.h"
#include "Server/Models/DebugModels.h"
#include "Server/Models/EventModels.h"
#include "Server/Models/GachaModels.h"
#include "Server/Models/HomeModels.h"
#include "Server/Models/LoginBonusModels.h"
#include "Server/Models/MissionModels.h"
#include "Server/Models/NewsModels.h"
#include "Server/Models/PassportModels.h"
#include "Server/Models/PresentBoxModels.h"
#include "Server/Models/ShopModels.h"
#include "Server/Models/SongModels.h"
#include "Server/Models/StoryModels.h"
#include "Server/Models/UserModels.h"
