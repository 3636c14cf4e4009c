// Runs before main(): mounts the save folder on IndexedDB and offers the save hook's JS side.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
    // Files::DefaultSaveFolder() is $XDG_DATA_HOME/moonwick.
    ENV['XDG_DATA_HOME'] = '/save';
    var folder = '/save/moonwick';
    FS.mkdirTree(folder);
    FS.mount(IDBFS, {}, folder);
    addRunDependency('moonwick-saves');
    FS.syncfs(true, function (err) {
        if (err) console.error('moonwick: cannot read the saved games from IndexedDB: ' + err);
        Module['moonwickRestored'] = listFiles(folder);
        removeRunDependency('moonwick-saves');
    });
});

// Paths (inside `folder`) and texts of the files under it: what IndexedDB gave back is kept in
// Module.moonwickRestored, before the game can touch the folder.
function listFiles(folder) {
    var files = {};
    (function walk(dir) {
        FS.readdir(dir).forEach(function (name) {
            if (name === '.' || name === '..') return;
            var path = dir + '/' + name;
            if (FS.isDir(FS.stat(path).mode)) walk(path);
            else files[path.slice(folder.length + 1)] = FS.readFile(path, {encoding: 'utf8'});
        });
    })(folder);
    return files;
}
Module['moonwickListFiles'] = listFiles;

// Copies the save folder to IndexedDB; calls during a copy coalesce into one more copy after it.
(function () {
    var running = false, again = false;
    Module['moonwickPersist'] = function () {
        if (running) { again = true; return; }
        running = true;
        FS.syncfs(false, function (err) {
            running = false;
            if (err) console.error('moonwick: cannot write the saved games to IndexedDB: ' + err);
            if (again) { again = false; Module['moonwickPersist'](); }
        });
    };
    // True while a change of the save folder has not reached IndexedDB yet.
    Module['moonwickPersisting'] = function () { return running || again; };
})();
