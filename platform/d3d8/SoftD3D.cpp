// The adapter: what the display offers and which formats the device takes.

#include "platform/d3d8/SoftD3DDevice.h"
#include "platform/d3d8/SoftSdl.h"

#include <algorithm>

// Default profile: an 800x600, 60 Hz X8R8G8B8 desktop and four full-screen modes (640x480 and
// 800x600, each in two formats). ApplyPresentParams accepts a full-screen back buffer only if its
// size and format match one of these modes.
SSoftAdapterProfile CSoftD3D::GetDefaultProfile()
{
    SSoftAdapterProfile profile;
    profile.desktop = {800, 600, 60, ESoftFormat::X8R8G8B8};
    // Full screen is shown scaled on the desktop, so every size the game asks for exists.
    for (ESoftFormat format : {ESoftFormat::X8R8G8B8, ESoftFormat::R5G6B5})
    {
        profile.modes.push_back({640, 480, 60, format});
        profile.modes.push_back({800, 600, 60, format});
    }
    profile.textureFormats = {ESoftFormat::A8R8G8B8, ESoftFormat::X8R8G8B8, ESoftFormat::R5G6B5,
                              ESoftFormat::X1R5G5B5, ESoftFormat::A1R5G5B5, ESoftFormat::A4R4G4B4};
    profile.depthFormats = {ESoftFormat::D16, ESoftFormat::D24X8};
    return profile;
}

// Holds a reference on SDL video for the adapter's lifetime. If the desktop mode cannot be read,
// that reference is released before returning null, so the destructor never releases one it did
// not take.
CSoftD3D* CSoftD3D::Create()
{
    if (!AcquireSdlVideo())
        return nullptr;
    SSoftAdapterProfile profile = GetDefaultProfile();
    if (!GetSdlDesktopMode(profile.desktop))
    {
        ReleaseSdlVideo();
        return nullptr;
    }
    return new CSoftD3D(profile, true);
}

// Uses the given profile as it is and never acquires SDL video, so the destructor releases
// nothing.
CSoftD3D* CSoftD3D::Create(const SSoftAdapterProfile& profile)
{
    return new CSoftD3D(profile, false);
}

CSoftD3D::CSoftD3D(const SSoftAdapterProfile& profile, bool ownsVideo) : m_profile(profile), m_ownsVideo(ownsVideo)
{
}

CSoftD3D::~CSoftD3D()
{
    if (m_ownsVideo)
        ReleaseSdlVideo();
}

void CSoftD3D::GetAdapterDisplayMode(SSoftDisplayMode& mode) const
{
    mode = m_profile.desktop;
}

uint32_t CSoftD3D::GetAdapterModeCount() const
{
    return static_cast<uint32_t>(m_profile.modes.size());
}

// An index past the end leaves `mode` untouched and returns false.
bool CSoftD3D::EnumAdapterModes(uint32_t index, SSoftDisplayMode& mode) const
{
    if (index >= m_profile.modes.size())
        return false;
    mode = m_profile.modes[index];
    return true;
}

bool CSoftD3D::CheckTextureFormat(ESoftFormat format) const
{
    const auto& formats = m_profile.textureFormats;
    return std::find(formats.begin(), formats.end(), format) != formats.end();
}

// `*device` is set to null first, so a failed call always leaves null. A device whose present
// parameters are rejected is freed through Release.
bool CSoftD3D::CreateDevice(const SSoftPresentParams& params, CSoftD3DDevice** device)
{
    if (device == nullptr)
        return false;
    *device = nullptr;
    CSoftD3DDevice* created = new CSoftD3DDevice(m_profile);
    if (!created->ApplyPresentParams(params))
    {
        created->Release();
        return false;
    }
    *device = created;
    return true;
}
