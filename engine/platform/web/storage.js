// Saved state in the browser: the folder the game keeps its save file in is mounted on
// IndexedDB (IDBFS). Its content is read in before main runs, and written out after any frame
// whose saves changed it, and when the page is hidden. When the browser refuses IndexedDB
// the folder stays in memory: the game runs, and the page tells the player once.
Module.mahjongStorage = (function () {
    var root = '/persistent';
    var state = {
        persistent: true,
        noticeDue: false,
        inFlight: false,
        again: false,
        written: '',
    };

    function refuse(why) {
        if (state.persistent) err('Saved progress is kept in memory only: ' + why);
        state.persistent = false;
        state.noticeDue = true;
    }

    // Names, sizes and change times of every file under the folder.
    function signature(path) {
        var parts = [];
        var names;
        try {
            names = FS.readdir(path);
        } catch (e) {
            return '';
        }
        names.sort();
        for (var i = 0; i < names.length; ++i) {
            if (names[i] === '.' || names[i] === '..') continue;
            var child = path + '/' + names[i];
            var st = FS.stat(child);
            if (FS.isDir(st.mode)) parts.push(child + '/{' + signature(child) + '}');
            else parts.push(child + ':' + st.size + ':' + st.mtime.getTime());
        }
        return parts.join(';');
    }

    function writeOut() {
        if (!state.persistent) return;
        var now = signature(root);
        if (now === state.written) return;
        if (state.inFlight) {
            state.again = true;
            return;
        }
        state.inFlight = true;
        FS.syncfs(false, function (error) {
            state.inFlight = false;
            if (error) {
                refuse('writing to IndexedDB failed (' + error + ')');
                return;
            }
            state.written = now;
            if (state.again) {
                state.again = false;
                writeOut();
            }
        });
    }

    Module.preRun = Module.preRun || [];
    Module.preRun.push(function () {
        // The game looks for its data folder under XDG_DATA_HOME.
        ENV.XDG_DATA_HOME = root;
        FS.mkdir(root);
        if (typeof indexedDB === 'undefined') {
            refuse('this browser has no IndexedDB');
            return;
        }
        try {
            FS.mount(IDBFS, {}, root);
        } catch (e) {
            refuse('IndexedDB could not be mounted (' + e + ')');
            return;
        }
        if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
        addRunDependency('mahjong-storage');
        FS.syncfs(true, function (error) {
            if (error) refuse('reading IndexedDB failed (' + error + ')');
            else state.written = signature(root);
            removeRunDependency('mahjong-storage');
        });
    });

    function flush() {
        if (typeof FS !== 'undefined' && state.persistent) writeOut();
    }
    document.addEventListener('visibilitychange', function () {
        if (document.visibilityState === 'hidden') flush();
    });
    window.addEventListener('pagehide', flush);

    return {
        state: state,
        // Called by the game after each frame: writes out a changed folder; 1 once when the
        // player should be told that saves are not kept.
        afterFrame: function () {
            writeOut();
            if (!state.noticeDue) return 0;
            state.noticeDue = false;
            return 1;
        },
        // A write finished and nothing waits (tests wait on it before reloading).
        idle: function () {
            return !state.inFlight && !state.again && (!state.persistent || signature(root) === state.written);
        },
    };
})();
