// C functions the game calls in the browser build, implemented in the page (see pre.js).
mergeInto(LibraryManager.library, {
    // After each write in the save folder: keep it across reloads.
    moonwick_persist_saves: function () {
        if (Module['moonwickPersist']) Module['moonwickPersist']();
    },
    // The frame time the page asks for (?frame-dt=SECONDS, for repeatable checks); 0 for the real one.
    moonwick_page_frame_dt: function () {
        return Module['moonwickFrameDt'] || 0;
    },
});
