// Runs before a test or tool built for node: what a browser page would give the game and node does not.
// The preferred languages (SDL_GetPreferredLocales reads navigator.languages) come from the environment,
// as the desktop build takes them from LANGUAGE / LANG.
if (typeof navigator === 'undefined' || !navigator.languages) {
  var vaskorLanguages = [];
  var vaskorEnvironment = (process.env.LANGUAGE || '').split(':').concat([process.env.LC_ALL || '', process.env.LANG || '']);
  vaskorEnvironment.forEach(function (entry) {
    var tag = entry.split('.')[0].split('@')[0].replace('_', '-');
    if (tag && tag !== 'C' && tag !== 'POSIX' && vaskorLanguages.indexOf(tag) < 0) vaskorLanguages.push(tag);
  });
  globalThis.navigator = Object.assign(globalThis.navigator || {}, { languages: vaskorLanguages });
}
