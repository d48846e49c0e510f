#pragma once
// Screen readers: installs the accessible interfaces of the toolkit's
// controls and of the pages' painted parts. Call once the application exists.

void InstallAccessibility();
