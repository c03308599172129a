#pragma once
// The title area's registration (the logo, title and download screens), called by the program's start-up
// (AppSetup::Install): the "Logo" scene's builder, the "Title" scene's builder (the title screen, the download
// overlay, the news dialog and the standard dialogs) and the title's developer opener "Notice" (the news dialog).

class TitleSetup {
public:
    static void Register();
};
