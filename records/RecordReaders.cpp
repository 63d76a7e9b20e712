// (readers: being written)
