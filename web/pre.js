// Runs inside the game's module before main(): the player's data folder (SDL's pref path) lives in
// IndexedDB. It is read in before main starts; each file the game writes there is stored at once
// (PersistDataFile → vaskor_persist_data_file), and the whole folder is synced after it and when the
// page is hidden, so that removed files go as well.
var vaskorDataFolder = '/libsdl/Tarvo/Vaskor';
var vaskorSyncing = false;
var vaskorSyncAgain = false;

function vaskorSyncDataFolder() {
  if (vaskorSyncing) {
    vaskorSyncAgain = true;
    return;
  }
  vaskorSyncing = true;
  FS.syncfs(false, function (error) {
    vaskorSyncing = false;
    if (error) console.warn('[DataStore] the data folder could not be stored:', error);
    if (vaskorSyncAgain) {
      vaskorSyncAgain = false;
      vaskorSyncDataFolder();
    }
  });
}

// One file straight into the store, in a transaction started now: a tab closed right after a save keeps it.
function vaskorPersistFile(path) {
  if (path.indexOf(vaskorDataFolder + '/') !== 0) return;
  var db = IDBFS.dbs[vaskorDataFolder];
  if (db) {
    try {
      var node = FS.lookupPath(path).node;
      var stat = FS.stat(path);
      var entry = { timestamp: stat.mtime, mode: stat.mode, contents: MEMFS.getFileDataAsTypedArray(node) };
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      transaction.objectStore(IDBFS.DB_STORE_NAME).put(entry, path);
      if (transaction.commit) transaction.commit();
    } catch (error) {
      console.warn('[DataStore] ' + path + ' could not be stored:', error);
    }
  }
  vaskorSyncDataFolder();
}
Module['vaskorPersistFile'] = vaskorPersistFile;
Module['vaskorSyncDataFolder'] = vaskorSyncDataFolder;

if (!Module['preRun']) Module['preRun'] = [];
if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
Module['preRun'].push(function () {
  FS.mkdirTree(vaskorDataFolder);
  FS.mount(IDBFS, {}, vaskorDataFolder);
  addRunDependency('vaskor-data-folder');
  FS.syncfs(true, function (error) {
    if (error) console.warn('[DataStore] the stored data folder could not be read; starting afresh:', error);
    removeRunDependency('vaskor-data-folder');
  });
});
