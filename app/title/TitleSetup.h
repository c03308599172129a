#pragma once
// The title area's registration (the logo, title and download screens), called by the program's start-up
// (AppSetup::Install): the "Logo" scene's builder and the "Title" scene's builder, which places the download
// overlay.

class TitleSetup {
public:
    static void Register();
};
