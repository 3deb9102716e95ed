<?php
// Installs the test blog into the database named in wp-config.php of the tree this script is run in:
// php install_blog.php USER PASSWORD CATEGORY...
// The database itself is created here first (the private server knows only its root user).
if (PHP_SAPI !== 'cli' || $argc < 3) {
    fwrite(STDERR, "usage: php install_blog.php USER PASSWORD CATEGORY...\n");
    exit(2);
}
define('WP_INSTALLING', true);
// The blog's welcome mail has nowhere to go.
function wp_new_blog_notification() {}

require getcwd() . '/wp-config-values.php';
$link = mysqli_connect(null, 'root', '', '', 0, QUILT_DB_SOCKET);
if (!$link || !mysqli_query($link, 'CREATE DATABASE IF NOT EXISTS ' . DB_NAME . ' CHARACTER SET utf8mb4')) {
    fwrite(STDERR, "cannot create the database: " . mysqli_connect_error() . "\n");
    exit(1);
}
mysqli_close($link);

require getcwd() . '/wp-load.php';
require ABSPATH . 'wp-admin/includes/upgrade.php';

$result = wp_install('Quilt test blog', $argv[1], 'blog@example.invalid', false, '', wp_slash($argv[2]));
if (is_wp_error($result) || empty($result['user_id'])) {
    fwrite(STDERR, "wp_install failed\n");
    exit(1);
}
for ($i = 3; $i < $argc; $i++) {
    $term = wp_insert_term($argv[$i], 'category');
    if (is_wp_error($term)) {
        fwrite(STDERR, "category " . $argv[$i] . ": " . $term->get_error_message() . "\n");
        exit(1);
    }
}
// XML-RPC is on by default since 3.5; the old switch is set as well for a tree that still reads it.
update_option('enable_xmlrpc', 1);
echo "installed\n";
