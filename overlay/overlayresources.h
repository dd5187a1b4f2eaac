#pragma once
// The pictures of the main window live in a resource file of the core library; a static
// library's resources are linked in only when something names them, so every user of these
// pictures calls this first.
void InitOverlayResources();
