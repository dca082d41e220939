// Requests to the worker. Each has a number; only the newest is answered,
// so an older answer that arrives late is dropped, and Cancel is a newer
// request that asks for nothing. Until the worker says it is ready (its
// core loaded), a request waits here: a worker still loading its module
// would drop a message, and the page would wait for good.

export function openRequests(worker) {
  return { worker, latest: 0, request: null, ready: false, waiting: null };
}

function post(requests, message) {
  if (requests.ready) requests.worker.postMessage(message);
  else requests.waiting = message;  // only the newest is ever answered
}

// Sends `job` ({ kind, source, name, ... }) as the newest request; returns it.
export function send(requests, job) {
  requests.latest += 1;
  requests.request = { ...job, id: requests.latest };
  post(requests, requests.request);
  return requests.request;
}

// Stops the request under way; returns it, or null when there was none.
export function cancel(requests) {
  const cancelled = requests.request;
  if (!cancelled) return null;
  requests.latest += 1;
  post(requests, { kind: 'cancel', id: requests.latest });
  requests.request = null;
  return cancelled;
}

// What a message of the worker is to the page: { kind: 'progress' } while
// the newest request runs, { kind: 'answer', request } with the request it
// ends, or null for anything else (an older request's, the worker's
// 'ready', which sends the request that waited for it).
export function take(requests, data) {
  if (data.kind === 'ready') {
    requests.ready = true;
    if (requests.waiting) requests.worker.postMessage(requests.waiting);
    requests.waiting = null;
    return null;
  }
  if (data.id !== requests.latest || !requests.request) return null;
  if (data.kind === 'progress') return { kind: 'progress', request: requests.request };
  const request = requests.request;
  requests.request = null;
  return { kind: 'answer', request };
}
