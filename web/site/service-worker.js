// Keeps the page working offline once it has been loaded: its few files are
// kept in a cache and served from there, refreshed from the network when it
// answers.
const CACHE = 'text2macro-v6';
const FILES = ['./', 'index.html', 'style.css', 'app.js', 'worker.js', 'words.js', 'word_file.js', 'requests.js', 'replay.js', 'keyboard_view.js', 'text2macro.mjs', 'keymacro.js', 'LICENSE.txt'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(
    fetch(event.request)
      .then((response) => {
        if (response.ok) {
          const copy = response.clone();
          caches.open(CACHE).then((cache) => cache.put(event.request, copy));
        }
        return response;
      })
      .catch(() => caches.match(event.request)));
});
