/*
 * Starts a new identity record from the Android version constants.
 */
#include "app/common/state/AppInfo.h"

#include "app/common/state/VersionConst.h"

AppInfo::AppInfo()
    : _platform(::Platform::Android), _appVersion(VersionConst::VersionAndroid), _buildNo(VersionConst::BuildNumberAndroid) {}
