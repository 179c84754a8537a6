struct T();
