#include "app/home/HomeBannerItem.h"
