// The game's native initialisation entry. Hosts call it once when they load the game; it creates
// the application object and keeps it for the life of the process.
#pragma once

class AppDelegate;

// Logs one debug line under the tag "main", creates a new AppDelegate and keeps it; an application
// object kept by an earlier call is deleted after the new one is stored. Returns the kept object.
AppDelegate* molarooNativeInit();
// The object kept by the last call, or null.
AppDelegate* molarooApplication();
