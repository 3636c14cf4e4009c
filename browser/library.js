// C functions the game calls in the browser build, implemented in the page (see pre.js).
mergeInto(LibraryManager.library, {
    // After each write in the save folder: keep it across reloads.
    moonwick_persist_saves: function () {
        if (Module['moonwickPersist']) Module['moonwickPersist']();
    },
    // The frame time the page grants: 0 for the real one. With ?steps=manual the page hands out
    // frames (Module.moonwickFrames) and each is 1/60 s; -1 while none is left, so a check sees the
    // very frames the desktop build's scripted play does.
    moonwick_page_frame_dt: function () {
        var left = Module['moonwickFrames'];
        if (left === undefined) return 0;
        if (left <= 0) return -1;
        Module['moonwickFrames'] = left - 1;
        return 1 / 60;
    },
});
