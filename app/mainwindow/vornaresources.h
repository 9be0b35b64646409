#pragma once
// The program's compiled-in images (icons, splash picture, logo) under ":/Resource/".

// Registers the resources. They live in a static library, whose resource object the linker
// would otherwise drop; call once at start-up, before anything loads ":/Resource/..." names.
void initVornaResources();
