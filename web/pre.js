// Runs inside the game's module before main(): the player's data folder (SDL's pref path) lives in
// IndexedDB. It is read in before main starts, once this tab owns the data (the page's lock, page.js:
// Module.vaskorWhenOwned); each file the game writes there is stored at once (PersistDataFile →
// vaskor_persist_data_file), and the whole folder is synced after it and when the page is hidden, so that
// removed files go as well. Once another tab owns the data this tab writes nothing more (vaskorReleaseDataFolder).
//
// The owner's mark: a tab that takes the data over first writes its token into the store (a record IDBFS does not
// list as a file: it has no timestamp), then reads. While this tab cannot be sure the data are still its own (it
// hands them over, or was frozen: page.js), each write first reads the mark in its own transaction and is dropped
// when another tab's token is there. IndexedDB runs the two tabs' transactions one after the other, so a late
// write either lands before the other tab read the store, or not at all. Otherwise a write is put at once, so that
// a tab closed right after a save keeps it.
var vaskorDataFolder = '/libsdl/Tarvo/Vaskor';
var vaskorOwnerKey = 'vaskor-owner';  // the owner's mark in the store: { owner: token }
var vaskorOwnerToken = null;          // this tab's token, once it owns the data (none without Web Locks)
var vaskorFenced = false;             // each write checks the owner's mark first
var vaskorStoreOpen = true;  // false once another tab owns the data: no write reaches IndexedDB any more
var vaskorSyncing = false;
var vaskorSyncAgain = false;
var vaskorWritesPending = 0;  // transactions of vaskorPersistFile not committed yet
var vaskorWhenSettled = [];   // called once no write is pending and no sync runs

function vaskorSettle() {
  if (vaskorWritesPending > 0 || vaskorSyncing) return;
  var waiting = vaskorWhenSettled;
  vaskorWhenSettled = [];
  waiting.forEach(function (done) { done(); });
}

// Calls write(), in the transaction of `store`, once the owner's mark says the data are still this tab's;
// otherwise aborts the transaction, calls refused() and tells the page the data were taken over.
function vaskorWriteIfOwner(store, write, refused) {
  if (!vaskorFenced || !vaskorOwnerToken) return write();
  var check = store.get(vaskorOwnerKey);
  check.onsuccess = function () {
    if (!check.result || check.result.owner === vaskorOwnerToken) return write();
    try { store.transaction.abort(); } catch (error) { /* already ending */ }
    refused();
    if (Module['vaskorOnLost']) Module['vaskorOnLost']();
  };
  check.onerror = refused;
}

function vaskorSyncFolder() {
  if (vaskorSyncing) {
    vaskorSyncAgain = true;
    return;
  }
  vaskorSyncing = true;
  FS.syncfs(false, function (error) {
    vaskorSyncing = false;
    if (error && vaskorStoreOpen) console.warn('[DataStore] the data folder could not be stored:', error);
    if (vaskorSyncAgain && vaskorStoreOpen) {
      vaskorSyncAgain = false;
      vaskorSyncFolder();  // a sync asked for while this one ran still goes, also while the tab hands over
    } else {
      vaskorSettle();
    }
  });
}

function vaskorSyncDataFolder() {
  if (vaskorStoreOpen) vaskorSyncFolder();
}

// One file straight into the store, in a transaction started now: a tab closed right after a save keeps it.
function vaskorPersistFile(path) {
  if (!vaskorStoreOpen || path.indexOf(vaskorDataFolder + '/') !== 0) return;
  var db = IDBFS.dbs[vaskorDataFolder];
  if (db) {
    try {
      var node = FS.lookupPath(path).node;
      var stat = FS.stat(path);
      var entry = { timestamp: stat.mtime, mode: stat.mode, contents: MEMFS.getFileDataAsTypedArray(node) };
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      ++vaskorWritesPending;
      transaction.oncomplete = transaction.onerror = transaction.onabort = function (event) {
        if (event.type !== 'complete' && vaskorStoreOpen)
          console.warn('[DataStore] ' + path + ' could not be stored:', transaction.error);
        if (event.type !== 'error') {
          --vaskorWritesPending;
          vaskorSettle();
        }
      };
      vaskorWriteIfOwner(store, function () {
        store.put(entry, path);
        if (transaction.commit) transaction.commit();
      }, function () {});
    } catch (error) {
      console.warn('[DataStore] ' + path + ' could not be stored:', error);
    }
  }
  vaskorSyncFolder();
}

// Another tab plays on the player's data now (page.js). save: it asked for them, so the game stores what it
// holds first, and the promise resolves once IndexedDB has committed all of it (or refused it: the owner's mark
// is another tab's): only then may the other tab read. Without save the data were taken away: nothing more is
// written, not even what is on its way. A game that has not started yet never does.
function vaskorReleaseDataFolder(save) {
  if (!save) vaskorStoreOpen = false;
  vaskorFenced = true;
  if (!calledRun) addRunDependency('vaskor-data-folder-handed-over');
  if (runtimeInitialized && Module['_vaskor_stand_down']) Module['_vaskor_stand_down'](save ? 1 : 0);
  if (vaskorStoreOpen && IDBFS.dbs[vaskorDataFolder]) vaskorSyncFolder();  // the rest of the folder, the log too
  vaskorStoreOpen = false;
  return new Promise(function (resolve) {
    vaskorWhenSettled.push(resolve);
    vaskorSettle();
  });
}

Module['vaskorPersistFile'] = vaskorPersistFile;
Module['vaskorSyncDataFolder'] = vaskorSyncDataFolder;
Module['vaskorReleaseDataFolder'] = vaskorReleaseDataFolder;
Module['vaskorFenceWrites'] = function (fenced) { vaskorFenced = fenced; };

if (!Module['preRun']) Module['preRun'] = [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function () {
  FS.mkdirTree(vaskorDataFolder);
  FS.mount(IDBFS, {}, vaskorDataFolder);
  addRunDependency('vaskor-data-folder');
  // The folder's sync writes through these two: they too check the owner's mark first while that is asked for.
  ['storeRemoteEntry', 'removeRemoteEntry'].forEach(function (name) {
    var write = IDBFS[name];
    IDBFS[name] = function () {
      var args = arguments;
      var done = args[args.length - 1];
      vaskorWriteIfOwner(args[0], function () { write.apply(null, args); }, function () {
        done(new Error('another tab owns the data folder'));
      });
    };
  });
  // The store is read only once this tab owns it, so that it reads what the last owner wrote; the lock is asked
  // for as the page starts, so the downloads go on meanwhile. A page without the lock (tests) reads at once.
  var whenOwned = Module['vaskorWhenOwned'] || function (read) { read(null); };
  whenOwned(function (token) {
    if (!vaskorStoreOpen) return;
    vaskorOwnerToken = token;
    vaskorMarkOwner(function () {
      if (!vaskorStoreOpen) return;
      FS.syncfs(true, function (error) {
        if (error) console.warn('[DataStore] the stored data folder could not be read; starting afresh:', error);
        if (vaskorStoreOpen) removeRunDependency('vaskor-data-folder');
      });
    });
  });
});

// This tab's mark into the store, before it reads: from now on a late write of the tab before is refused.
function vaskorMarkOwner(then) {
  if (!vaskorOwnerToken) return then();
  IDBFS.getDB(vaskorDataFolder, function (error, db) {
    if (error) return then();  // the read that follows says what is wrong with the store
    try {
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      transaction.objectStore(IDBFS.DB_STORE_NAME).put({ owner: vaskorOwnerToken }, vaskorOwnerKey);
      transaction.oncomplete = function () { then(); };
      transaction.onabort = function () {
        console.warn('[DataStore] the owner\'s mark could not be stored:', transaction.error);
        then();
      };
    } catch (error) {
      console.warn('[DataStore] the owner\'s mark could not be stored:', error);
      then();
    }
  });
}
