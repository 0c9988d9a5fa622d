#pragma once

// Routes the kit's file-function table through FileSystem, so that everything the kit reads comes from
// the data archive when the archive holds it and from the disk otherwise. The kit's handle is the File.
void InstallRwFileInterface();
// Puts back the table saved by InstallRwFileInterface.
void RestoreRwFileInterface();
