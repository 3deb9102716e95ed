/* The Wi-Fi upload page: a queue of chosen JPEG photos, sent one at a time to the device, each as its own
 * multipart POST, with a progress bar per photo. Plain script for current browsers; no library. */
var quiltUpload = (function () {
  var settings = null;
  var queue = [];
  var running = false;

  function byId(id) { return document.getElementById(id); }

  function hasAllowedExtension(name) {
    var lower = name.toLowerCase();
    return settings.fileExt.split(';').some(function (pattern) {
      return lower.slice(-(pattern.length - 1)) === pattern.slice(1);
    });
  }

  function addItem(file) {
    var item = document.createElement('div');
    item.className = 'uploadifyQueueItem';
    var cancel = document.createElement('img');
    cancel.src = settings.cancelImg;
    cancel.className = 'cancel';
    cancel.alt = 'Remove';
    var name = document.createElement('span');
    name.className = 'fileName';
    name.textContent = file.name;
    var status = document.createElement('span');
    status.className = 'percentage';
    var bar = document.createElement('div');
    bar.className = 'uploadifyProgress';
    var fill = document.createElement('div');
    fill.className = 'uploadifyProgressBar';
    bar.appendChild(fill);
    item.appendChild(cancel);
    item.appendChild(name);
    item.appendChild(status);
    item.appendChild(bar);
    byId(settings.queueID).appendChild(item);
    var entry = { file: file, item: item, status: status, fill: fill, request: null, done: false };
    cancel.onclick = function () { remove(entry); };
    queue.push(entry);
  }

  function remove(entry) {
    if (entry.request) entry.request.abort();
    var index = queue.indexOf(entry);
    if (index >= 0) queue.splice(index, 1);
    if (entry.item.parentNode) entry.item.parentNode.removeChild(entry.item);
  }

  function choose() {
    var input = byId(settings.input);
    var files = Array.prototype.slice.call(input.files || []);
    files.forEach(function (file) {
      if (!hasAllowedExtension(file.name)) return;
      var waiting = queue.filter(function (entry) { return !entry.done; }).length;
      if (waiting >= settings.queueSizeLimit) return;
      addItem(file);
    });
    input.value = '';
  }

  function sendNext() {
    var entry = null;
    for (var i = 0; i < queue.length; i++) {
      if (!queue[i].done && !queue[i].request) { entry = queue[i]; break; }
    }
    if (!entry) { running = false; return; }
    var form = new FormData();
    form.append('Filename', entry.file.name);
    // The device keeps the part whose type is application/octet-stream.
    form.append('Filedata', new Blob([entry.file], { type: 'application/octet-stream' }), entry.file.name);
    form.append('Upload', 'Submit Query');
    var request = new XMLHttpRequest();
    entry.request = request;
    request.open('POST', settings.script);
    request.upload.onprogress = function (event) {
      if (!event.lengthComputable) return;
      var percent = Math.round(event.loaded * 100 / event.total);
      entry.fill.style.width = percent + '%';
      entry.status.textContent = ' - ' + percent + '%';
    };
    request.onload = function () {
      entry.done = true;
      entry.request = null;
      if (request.status === 200) {
        entry.fill.style.width = '100%';
        entry.status.textContent = ' - Completed';
        entry.item.className += ' completed';
      } else {
        entry.status.textContent = ' - ' + (request.responseText || ('Error ' + request.status));
        entry.item.className += ' uploadifyError';
      }
      sendNext();
    };
    request.onerror = request.ontimeout = function () {
      entry.done = true;
      entry.request = null;
      entry.status.textContent = ' - The device could not be reached';
      entry.item.className += ' uploadifyError';
      sendNext();
    };
    request.send(form);
  }

  return {
    setup: function (options) {
      settings = options;
      var input = byId(settings.input);
      if (input) input.onchange = choose;
    },
    start: function () {
      if (running) return;
      running = true;
      sendNext();
    },
    clearQueue: function () {
      queue.slice().forEach(remove);
      running = false;
    }
  };
})();
